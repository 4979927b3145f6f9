# The folders below the application build without it: nothing in treeview/,
# menu/ or layout/, nor in their tests, includes a header of app/; and no
# file outside platform/ includes a Qt header.
set(failures "")

function(check_includes pattern what)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files ${SOURCE}/${dir}/*.h ${SOURCE}/${dir}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "${pattern}")
      if(lines)
        file(RELATIVE_PATH shown ${SOURCE} ${file})
        list(APPEND failures "${shown} includes ${what}: ${lines}")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_includes("^[ \t]*#[ \t]*include[ \t]*[<\"]app/" "a header of app/"
               treeview menu layout tests/treeview tests/menu tests/layout)
check_includes("^[ \t]*#[ \t]*include[ \t]*<Q" "a Qt header"
               app treeview menu layout tests bench tools)

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
