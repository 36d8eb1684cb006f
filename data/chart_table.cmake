# The chart's property table Data.dat in the program folder, computed by the
# build with the psychrometric kernel.
add_executable(make_chart_table ${CMAKE_CURRENT_LIST_DIR}/make_chart_table.cpp)
target_link_libraries(make_chart_table PRIVATE vantora_psychro)
set_target_properties(make_chart_table PROPERTIES AUTOMOC OFF)
add_custom_command(
  OUTPUT ${VANTORA_APP_DIR}/Data.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_APP_DIR}
  COMMAND make_chart_table ${VANTORA_APP_DIR}/Data.dat
  DEPENDS make_chart_table
  COMMENT "Chart property table")
add_custom_target(vantora_chart_table ALL DEPENDS ${VANTORA_APP_DIR}/Data.dat)
add_dependencies(vantora_data vantora_chart_table)
