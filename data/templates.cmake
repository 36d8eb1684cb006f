# The printout templates (JSON, see platform/Sheet.h), copied into the program
# folder under their own names.
file(GLOB _templates CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/templates/*.json)
set(_copied)
foreach(_template ${_templates})
  get_filename_component(_name ${_template} NAME)
  add_custom_command(
    OUTPUT ${VANTORA_APP_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_APP_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_template} ${VANTORA_APP_DIR}/${_name}
    DEPENDS ${_template}
    VERBATIM)
  list(APPEND _copied ${VANTORA_APP_DIR}/${_name})
endforeach()
add_custom_target(vantora_templates ALL DEPENDS ${_copied})
add_dependencies(vantora_data vantora_templates)
