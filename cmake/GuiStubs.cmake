# qn_gui_stubs(<target> <inputs...>): links <target> against call stubs for
# every function of the GUI libraries (${QN_GUI_LIBRARY_FILES}) that the
# inputs (archives, objects) call, instead of against the libraries: the
# stubs open them on first use (src/support/platform/GuiLibraries.h). The stubs are
# made again whenever an input changes, so a new GTK call needs no edit.
# Beside them, the functions of the GUI layers (${QN_GUI_LAYERS}), by which
# the linker tells the entry points that need the GUI.
function(qn_gui_stubs target)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}GuiStubs.S)
  set(generator ${PROJECT_SOURCE_DIR}/cmake/GuiStubs.py)
  set(libraries "")
  foreach(file ${QN_GUI_LIBRARY_FILES})
    list(APPEND libraries --library ${file})
  endforeach()
  # The GUI layers' functions, for the linker (QNGuiLayerFunctions).
  set(layers "")
  set(layer_files "")
  foreach(layer ${QN_GUI_LAYERS})
    if(TARGET qn_${layer})
      list(APPEND layers --gui-layer $<TARGET_FILE:qn_${layer}>)
      list(APPEND layer_files $<TARGET_FILE:qn_${layer}>)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${generator} --nm ${CMAKE_NM} --objdump ${CMAKE_OBJDUMP}
            --output ${output} ${libraries} ${layers} -- ${ARGN}
    DEPENDS ${generator} ${ARGN} ${layer_files}
    COMMAND_EXPAND_LISTS
    COMMENT "Writing the GUI call stubs of ${target}")
  add_library(${target}_gui_stubs OBJECT ${output})
  target_link_libraries(${target} PRIVATE ${target}_gui_stubs)
endfunction()
