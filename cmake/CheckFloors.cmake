# The floor check of src/, run with every build (cmake -P):
#
#   cmake -DSOURCE_DIR=<src> -DFLOOR_TABLE=<file> -P CheckFloors.cmake
#
# FLOOR_TABLE sets KORVALIS_FLOORS, bottom up, one "floor:below,below" entry
# per folder of src/ (the folder below src/ and the floors right under it),
# and KORVALIS_QT_FREE_FLOORS, the floors that never include Qt. A source of a
# floor may include the headers of its own floor and of every floor below it,
# nothing else; the sources directly in src/ (the program) may include any.
# Refused as well: an include naming "..", a header of the Qt-free floors
# that includes Qt, and a folder of src/ missing from the table. Every
# violation is listed, then the check fails.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT FLOOR_TABLE)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DFLOOR_TABLE=<file> -P CheckFloors.cmake")
endif()
include(${FLOOR_TABLE})

# Floors with the ones they may use: their own and, through the floors right
# below, every floor under them. The table lists a floor after those below.
set(floors)
foreach(entry ${KORVALIS_FLOORS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 floor)
  set(below)
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 below)
    string(REPLACE "," ";" below "${below}")
  endif()
  set(allowed ${floor})
  foreach(under ${below})
    if(NOT under IN_LIST floors)
      message(FATAL_ERROR "Floor table: ${floor} stands on ${under}, which is not listed before it")
    endif()
    list(APPEND allowed ${allowed_${under}})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(allowed_${floor} ${allowed})
  list(APPEND floors ${floor})
endforeach()

# The floor of a path below src/: its folder ("" for the program).
function(floor_of path result)
  get_filename_component(folder "${path}" DIRECTORY)
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()

set(violations)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  floor_of(${source} floor)
  if(NOT floor STREQUAL "" AND NOT floor IN_LIST floors)
    list(APPEND violations "src/${source}: src/${floor} is on no floor of the table in CMakeLists.txt")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quoted FALSE)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    set(path "${CMAKE_MATCH_2}")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND violations "src/${source}: includes \"${path}\", name the header from src/ instead of with ..")
      continue()
    endif()
    # The header the compiler takes: a quoted name first beside the source,
    # then below src/; a name found in neither is outside the project.
    set(header)
    if(quoted AND NOT floor STREQUAL "" AND EXISTS ${SOURCE_DIR}/${floor}/${path})
      set(header "${floor}/${path}")
    elseif(quoted AND floor STREQUAL "" AND EXISTS ${SOURCE_DIR}/${path})
      set(header "${path}")
    elseif(EXISTS ${SOURCE_DIR}/${path} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${path})
      set(header "${path}")
    endif()
    if(NOT header)
      if(floor IN_LIST KORVALIS_QT_FREE_FLOORS AND path MATCHES "^Q")
        list(APPEND violations "src/${source}: includes <${path}>, but src/${floor} does not use Qt")
      endif()
      continue()
    endif()
    if(floor STREQUAL "")
      continue()
    endif()
    floor_of(${header} used)
    if(NOT used IN_LIST allowed_${floor})
      string(REPLACE ";" " " allowed "${allowed_${floor}}")
      list(APPEND violations
           "src/${source}: includes ${header}, which is not on the floor of src/${floor} or below it (${allowed})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  string(REPLACE ";" "\n  " listed "${violations}")
  message(FATAL_ERROR "${count} break(s) of the floors of src/:\n  ${listed}")
endif()
