# The user manual Vantora.pdf, printed by the build from its Greek source.
add_executable(make_manual ${CMAKE_CURRENT_SOURCE_DIR}/manual/make_manual.cpp)
target_link_libraries(make_manual PRIVATE Qt6::Gui)
set(_manual_source ${CMAKE_CURRENT_SOURCE_DIR}/manual/Vantora.md)
add_custom_command(
  OUTPUT ${VANTORA_APP_DIR}/Vantora.pdf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_APP_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:make_manual> ${_manual_source} ${VANTORA_APP_DIR}/Vantora.pdf
  DEPENDS make_manual ${_manual_source}
  COMMENT "Printing the user manual Vantora.pdf"
  VERBATIM)
add_custom_target(vantora_manual ALL DEPENDS ${VANTORA_APP_DIR}/Vantora.pdf)
add_dependencies(vantora_data vantora_manual)
