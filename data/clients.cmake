# The seed designer list CLIENTS.QUN in the program folder: one designer name
# and no password. The generator leaves a list that is already there alone, so
# a rebuild never loses the names a user has entered.
add_executable(make_seed_clients ${CMAKE_CURRENT_LIST_DIR}/make_seed_clients.cpp)
target_link_libraries(make_seed_clients PRIVATE vantora_shell)
add_custom_target(vantora_seed_clients ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_APP_DIR}
  COMMAND make_seed_clients ${VANTORA_APP_DIR}/CLIENTS.QUN
  DEPENDS make_seed_clients
  COMMENT "Seed designer list")
# The program target depends on the data of its folder; the list is part of it.
add_dependencies(vantora_data vantora_seed_clients)
