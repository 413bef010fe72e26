# Extracts the texts that the window's sources translate with Tr() and checks that the catalog
# translates each of them. Run with -P; SOURCE_DIR, CATALOG, XGETTEXT, MSGCMP and WORK_DIR are given.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/demo/*.cpp ${SOURCE_DIR}/demo/*.h)
set(template ${WORK_DIR}/touchtuner.pot)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --package-name=touchtuner
          --output=${template} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "xgettext could not read the sources")
endif()
execute_process(COMMAND ${MSGCMP} ${CATALOG} ${template} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "the English catalog lacks a translation of the texts listed above")
endif()
