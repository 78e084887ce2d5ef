# One area of the source tree builds two libraries: <area>_core from the
# area's own folder (Qt Core only) and <area>_forms from its forms/ folder.
# Sources are globbed so that a new module needs no edit here. CORE_DEPS and FORMS_DEPS name the libraries whose
# headers the area's code includes (a forms library brings its core), so an area pulls in no windows it does not
# show; tests/layers/check_includes.py holds the includes to the layer order.
function(vireto_area name)
  cmake_parse_arguments(A "" "" "CORE_DEPS;FORMS_DEPS" ${ARGN})
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB forms_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.h)
  add_library(${name}_core STATIC ${core_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_core PUBLIC Qt6::Core ${A_CORE_DEPS})
  target_precompile_headers(${name}_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)
  add_library(${name}_forms STATIC ${forms_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name}_forms PUBLIC ${name}_core Qt6::Gui Qt6::Widgets ${A_FORMS_DEPS})
  target_precompile_headers(${name}_forms PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_forms.h)
endfunction()
