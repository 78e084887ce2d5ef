# One area of the source tree builds two libraries: <area>_core from the
# area's own folder (Qt Core only) and <area>_forms from its forms/ folder.
# Sources are globbed so that a new module needs no edit here. CORE_DEPS and FORMS_DEPS name the libraries whose
# headers the area's code includes (a forms library brings its core), so an area pulls in no windows it does not
# show; tests/layers/check_includes.py holds the includes to the layer order.
# Every target compiles with the same flags, so one precompiled header of each kind serves them all: the first
# target that asks for a header builds it and the others reuse it (each copy is about 200 MB in a sanitized build).
function(vireto_shared_pch target header)
  string(MAKE_C_IDENTIFIER "vireto_pch_${header}" owner_property)
  get_property(owner GLOBAL PROPERTY ${owner_property})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/${header})
    set_property(GLOBAL PROPERTY ${owner_property} ${target})
  endif()
endfunction()

function(vireto_area name)
  cmake_parse_arguments(A "" "" "CORE_DEPS;FORMS_DEPS" ${ARGN})
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB forms_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.h)
  add_library(${name}_core STATIC ${core_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_core PUBLIC Qt6::Core ${A_CORE_DEPS})
  vireto_shared_pch(${name}_core pch_core.h)
  add_library(${name}_forms STATIC ${forms_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name}_forms PUBLIC ${name}_core Qt6::Gui Qt6::Widgets ${A_FORMS_DEPS})
  vireto_shared_pch(${name}_forms pch_forms.h)
endfunction()
