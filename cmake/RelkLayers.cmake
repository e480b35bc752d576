# The layers of the system, enforced by the build: a library sees the headers
# of its own folder and of the libraries it is linked to, and nothing else.
# Each library gets an include root of its own in the build tree that holds
# only a link to its folder, so "#include "common/x.h"" from platform/ does
# not compile.
#
#   relk_library(NAME FOLDER [SOURCES f...] [DEPENDS lib...])
#                                   SOURCES, or every .cpp of FOLDER but entry.cpp
#   relk_program(NAME LIBRARY)                   FOLDER/entry.cpp, installed in bin

set(RELK_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(relk_library name folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${dir}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(REMOVE_ITEM sources ${dir}/entry.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${RELK_LAYER_ROOT}/${root_name})
  get_filename_component(link_parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(ARG_PRIVATE_DEPENDS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  set_property(TARGET ${name} PROPERTY RELK_FOLDER ${folder})
endfunction()

function(relk_program name library)
  get_target_property(folder ${library} RELK_FOLDER)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${folder}/entry.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
