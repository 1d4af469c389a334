# Turns a build's compile_commands.json into the commands that compile its
# sources below the given folders with clang instead, into nothing kept: one
# line per source, "cd <folder> && <command>", for scripts/clang-check.sh.
#   cmake -DCOMPILE_COMMANDS=<json> -DSOURCE_DIR=<root> -DFOLDERS=<a;b/c>
#         -DCLANG=<clang++> -DOPTIONS=<options> -DOUTPUT=<file>
#         -P ClangCommands.cmake
# The sources moc generates (the *_autogen folders of the build) are below
# none of them. Each command keeps its file's definitions, include folders
# and instruction options; a last -O0 sets the optimisation level, which
# checks the same, only faster; no dependency file is written.
file(READ "${COMPILE_COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(prefixes)
foreach(folder ${FOLDERS})
  list(APPEND prefixes "${SOURCE_DIR}/${folder}/")
endforeach()

function(below_a_folder source result)
  foreach(prefix ${prefixes})
    string(FIND "${source}" "${prefix}" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(lines "")
foreach(index RANGE ${last})
  string(JSON entry GET "${json}" ${index})
  string(JSON source GET "${entry}" file)
  below_a_folder("${source}" wanted)
  if(NOT wanted)
    continue()
  endif()
  string(JSON directory GET "${entry}" directory)
  string(JSON command GET "${entry}" command)
  # The compiler is the first word.
  string(FIND "${command}" " " end)
  string(SUBSTRING "${command}" ${end} -1 command)
  string(APPEND command " ")
  # Matches next to each other share a space: drop them until none is left.
  set(before "")
  while(NOT before STREQUAL command)
    set(before "${command}")
    string(REGEX REPLACE " (-M[DP]|-M[FTQ] [^ ]+) " " " command "${command}")
  endwhile()
  string(REGEX REPLACE " -o [^ ]+ " " ${OPTIONS} -O0 -o /dev/null " command "${command}")
  string(STRIP "${command}" command)
  string(APPEND lines "cd \"${directory}\" && ${CLANG} ${command}\n")
endforeach()
file(WRITE "${OUTPUT}" "${lines}")
