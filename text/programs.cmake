# The command-line converter, beside the program in the application folder.
add_executable(bc7conv text/bc7conv_main.cpp)
target_link_libraries(bc7conv PRIVATE zivozo_gui zivozo_warnings)
set_target_properties(bc7conv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZIVOZO_APP_DIR})
