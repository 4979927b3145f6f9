# Writes `content` to `path` only when the file is missing or holds something
# else. Sources that the configure step makes keep their time stamp from one
# run to the next, so that configuring again rebuilds nothing.
function(wickmere_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
