# The folders of the program folder and the seed designer list CLIENTS.QUN:
# one designer name and no password. The generator leaves a list that is
# already there alone, so a rebuild never loses the names a user has entered.
# Both are made once for each program folder (and again when the generator
# changes): the stamp lies in that folder and goes with it, so a program
# folder made anew is laid out again. The list itself is no output of the
# build, which would remove it with its other outputs on a clean.
add_executable(make_seed_clients ${CMAKE_CURRENT_LIST_DIR}/make_seed_clients.cpp)
target_link_libraries(make_seed_clients PRIVATE vantora_shell)
set(_layout_stamp ${VANTORA_APP_DIR}/.program-folder.stamp)
add_custom_command(
  OUTPUT ${_layout_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_APP_DIR}/AIRFiles ${VANTORA_APP_DIR}/PSFiles/XLFiles
  COMMAND make_seed_clients ${VANTORA_APP_DIR}/CLIENTS.QUN
  COMMAND ${CMAKE_COMMAND} -E touch ${_layout_stamp}
  DEPENDS make_seed_clients
  COMMENT "Program folders and seed designer list"
  VERBATIM)
add_custom_target(vantora_seed_clients ALL DEPENDS ${_layout_stamp})
# The program target depends on the data of its folder; the list is part of it.
add_dependencies(vantora_data vantora_seed_clients)
