# Writes a C++ source that holds the bytes of a file as a constant array, so a resource can be
# compiled into the program instead of being looked up beside it.
# Usage: cmake -DINPUT=file -DOUTPUT=source.cpp -DSYMBOL=kName -P EmbedFile.cmake
# Defines `const unsigned char SYMBOL[]` and `const std::size_t SYMBOL##Size`.
foreach(required INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${required}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
if(hexLength EQUAL 0)
  # A C++ array cannot be empty, and an empty resource is a broken build input anyway.
  message(FATAL_ERROR "EmbedFile.cmake: ${INPUT} is empty")
endif()

# Sixteen bytes to a line keeps the generated source readable.
string(REPEAT "[0-9a-f]" 32 sixteenBytes)
string(REGEX REPLACE "(${sixteenBytes})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

get_filename_component(inputName "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${inputName} by EmbedFile.cmake; edit the image, not this file.
#include <cstddef>

extern const unsigned char ${SYMBOL}[];
extern const std::size_t ${SYMBOL}Size;

const unsigned char ${SYMBOL}[] = {
${bytes}
};
const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL});
")
# A build stopped half-way never leaves a truncated source behind.
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
