# Writes the desktop entry at install time, for the prefix being installed to
# (`cmake --install --prefix`, or CPack's /usr), not the one the build was
# configured with: the entry starts the installed program in the folder of
# its sounds, which the program plays by plain file name.

# A desktop entry's string values escape backslashes; a line break cannot be
# written at all.
function(wickmere_desktop_string out value)
  if(value MATCHES "[\n\r]")
    message(FATAL_ERROR "A desktop entry cannot name a folder with a line break: ${value}")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Exec= takes a command line: a program path with blanks or shell characters
# is quoted, with ", `, $ and \ escaped inside the quotes, and a literal % is
# doubled; then the value is escaped as any string.
function(wickmere_desktop_command out program)
  if(NOT program MATCHES "^[A-Za-z0-9_./+%-]+$")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    set(program "\"${program}\"")
  endif()
  string(REPLACE "%" "%%" program "${program}")
  wickmere_desktop_string(program "${program}")
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

# Run from install(CODE): TEMPLATE is the entry with @WICKMERE_EXEC@ and
# @WICKMERE_SOUND_DIR@, WORK a folder of the build tree, BINDIR and DATADIR
# the install folders, relative to the prefix or absolute.
function(wickmere_install_desktop_entry template work bindir datadir)
  foreach(dir bindir datadir)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
  endforeach()
  wickmere_desktop_command(WICKMERE_EXEC "${bindir}/wickmere")
  wickmere_desktop_string(WICKMERE_SOUND_DIR "${datadir}/wickmere/sounds")
  # One file for each destination, so that installs to two prefixes at once
  # do not share it.
  string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(entry "${work}/desktop-entry-${key}/wickmere.desktop")
  configure_file("${template}" "${entry}" @ONLY)
  file(INSTALL "${entry}" DESTINATION "${datadir}/applications"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
