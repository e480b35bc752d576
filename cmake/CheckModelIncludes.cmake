# The accounting model of the receivables program compiles without the
# screen: none of its sources reaches, through any chain of includes, the
# program context, the console, the printer or a screen of common/.
#
#   cmake -DCOMPILER=... -DROOTS="a;b" -DSOURCES="x.cpp;y.cpp" -P CheckModelIncludes.cmake
set(forbidden
  common/context.h common/screen.h common/editor.h common/picker.h common/data_lock.h
  common/marked_field.h common/missing_data_folder.h platform/console.h platform/printer.h
  platform/terminal_curses.h platform/launcher.h)
set(flags -std=c++20 -MM)
foreach(root IN LISTS ROOTS)
  list(APPEND flags -I${root})
endforeach()
set(failures "")
foreach(source IN LISTS SOURCES)
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND failures "${source}: the dependency scan failed: ${err}\n")
    continue()
  endif()
  foreach(header IN LISTS forbidden)
    string(FIND "${deps}" "/${header}" at)
    if(NOT at EQUAL -1)
      string(APPEND failures "${source} includes ${header}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "The accounting model reaches the screen:\n${failures}")
endif()
