# Makes a program's manual page from its --help with help2man, and, for a program with subcommands,
# a COMMANDS section from each subcommand's --help; then compresses it as Debian wants (gzip -9n).
# Run with -P; PROGRAM, NAME (the one-line description), VERSION, INCLUDE (help2man's include file
# with the hand-written sections), OUTPUT (the page, OUTPUT.gz is written) and HELP2MAN are given.

# Lines that roff or help2man's include format would read as their own: a leading . or ' is a
# request, a leading [ or / starts an include section; a backslash is roff's escape.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'[/])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One subcommand's help in roff. Its layout: what it does, "Usage: ...", "Options:" and the options
# (the option, two or more spaces, its text; a text, or an option too long for its column, goes on
# in lines indented past the column), then closing paragraphs, each after an empty line.
function(command_section name help out)
  set(roff ".SS ${name}\n")
  set(in_options FALSE)
  while(NOT help STREQUAL "")
    string(FIND "${help}" "\n" end)
    if(end EQUAL -1)
      string(LENGTH "${help}" end)
    endif()
    string(SUBSTRING "${help}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${help}" ${next} -1 help)
    roff_literal("${line}" line)
    if(line STREQUAL "")
      set(in_options FALSE)
      string(APPEND roff ".PP\n")
    elseif(line STREQUAL "Options:")
      set(in_options TRUE)
    elseif(in_options AND line MATCHES "^  (-[^ ]+( [^ ]+)*)  +(.*)$")
      string(APPEND roff ".TP\n\\fB${CMAKE_MATCH_1}\\fR\n${CMAKE_MATCH_3}\n")
    elseif(in_options AND line MATCHES "^  (-[^ ]+( [^ ]+)*)$")
      string(APPEND roff ".TP\n\\fB${CMAKE_MATCH_1}\\fR\n")
    elseif(in_options AND line MATCHES "^   +(.*)$")
      string(APPEND roff "${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^Usage: ")
      string(APPEND roff ".PP\n${line}\n.PP\n")
    else()
      string(APPEND roff "${line}\n")
    endif()
  endwhile()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()

set(includes --include ${INCLUDE})
# Subcommands are listed under "Subcommands:", one a line, indented, with their description.
string(FIND "${help}" "\nSubcommands:\n" at)
if(NOT at EQUAL -1)
  string(SUBSTRING "${help}" ${at} -1 listing)
  string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "${listing}")
  set(commands "[COMMANDS]\n")
  foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE command_help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${name} --help failed")
    endif()
    command_section(${name} "${command_help}" section)
    string(APPEND commands "${section}")
  endforeach()
  set(command_pages ${OUTPUT}.commands.h2m)
  file(WRITE ${command_pages} "${commands}")
  list(APPEND includes --include ${command_pages})
endif()

execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --version-string=${VERSION} --name=${NAME}
          ${includes} --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man could not make the page of ${PROGRAM}")
endif()
execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot compress ${OUTPUT}")
endif()
