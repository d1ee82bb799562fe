# The libraries the core links, compiled for the browser from Debian's own source packages at the
# versions the desktop build links (web/fetch-sources.sh fetches them into the build folder; they
# are never part of the repository). Each becomes a static library under the name the desktop
# build's find modules give it, so the core's CMake code is the same for both.
#
# Third-party code is compiled without the project's warnings: it is not ours to mend.
set(WEB_SOURCES ${CMAKE_BINARY_DIR}/sources)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/web/fetch-sources.sh ${WEB_SOURCES} RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "The web build's library sources could not be fetched (see above)")
endif()
function(web_source_folder variable prefix)
  file(GLOB found LIST_DIRECTORIES true ${WEB_SOURCES}/${prefix}-*)
  list(FILTER found EXCLUDE REGEX "\\.fetched$")
  if(NOT found)
    message(FATAL_ERROR "No ${prefix} sources in ${WEB_SOURCES}")
  endif()
  list(GET found 0 folder)
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()
web_source_folder(ZLIB_SOURCE zlib)
web_source_folder(PNG_SOURCE libpng1.6)
web_source_folder(FREETYPE_SOURCE freetype)
web_source_folder(MUPARSER_SOURCE muparser)

function(web_library name)
  cmake_parse_arguments(LIB "" "" "SOURCES;INCLUDES;DEFINES;LIBS" ${ARGN})
  add_library(${name} STATIC ${LIB_SOURCES})
  target_include_directories(${name} SYSTEM PUBLIC ${LIB_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${LIB_DEFINES})
  target_compile_options(${name} PRIVATE -w)
  target_link_libraries(${name} PUBLIC ${LIB_LIBS})
endfunction()

# zlib
set(names adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees
          trees uncompr zutil)
list(TRANSFORM names PREPEND ${ZLIB_SOURCE}/)
list(TRANSFORM names APPEND .c)
web_library(web_zlib SOURCES ${names} INCLUDES ${ZLIB_SOURCE} DEFINES HAVE_UNISTD_H)
add_library(ZLIB::ZLIB ALIAS web_zlib)

# libpng, configured as its own build configures it by default (the prebuilt pnglibconf.h).
set(PNG_CONFIG ${CMAKE_BINARY_DIR}/web-config/png)
configure_file(${PNG_SOURCE}/scripts/pnglibconf.h.prebuilt ${PNG_CONFIG}/pnglibconf.h COPYONLY)
set(names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
          pngwrite pngwtran pngwutil)
list(TRANSFORM names PREPEND ${PNG_SOURCE}/)
list(TRANSFORM names APPEND .c)
web_library(web_png SOURCES ${names} INCLUDES ${PNG_SOURCE} ${PNG_CONFIG} LIBS web_zlib)
add_library(PNG::PNG ALIAS web_png)

# FreeType with the modules a TrueType font with outlines or embedded bitmaps needs, in the order
# Debian's build registers them (the first renderer that takes a mode renders it; the auto-hinter
# hints outlines that carry no instructions of their own, as the pixel fonts' do), with zlib as a
# library of its own as Debian's build has it.
set(FREETYPE_CONFIG ${CMAKE_BINARY_DIR}/web-config/freetype)
file(WRITE ${FREETYPE_CONFIG}/curvemill-ftmodule.h.new
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, autofit_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )\n"
  "FT_USE_MODULE( FT_Module_Class, psnames_module_class )\n")
configure_file(${FREETYPE_CONFIG}/curvemill-ftmodule.h.new ${FREETYPE_CONFIG}/curvemill-ftmodule.h COPYONLY)
set(names base/ftsystem base/ftinit base/ftdebug base/ftbase base/ftbitmap base/ftglyph base/ftmm
          autofit/autofit truetype/truetype sfnt/sfnt smooth/smooth raster/raster psnames/psnames gzip/ftgzip)
list(TRANSFORM names PREPEND ${FREETYPE_SOURCE}/src/)
list(TRANSFORM names APPEND .c)
web_library(web_freetype SOURCES ${names} INCLUDES ${FREETYPE_SOURCE}/include ${FREETYPE_CONFIG}
            DEFINES FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<curvemill-ftmodule.h>" FT_CONFIG_OPTION_SYSTEM_ZLIB
            LIBS web_zlib)
add_library(Freetype::Freetype ALIAS web_freetype)

# muParser
file(GLOB names ${MUPARSER_SOURCE}/src/*.cpp)
web_library(web_muparser SOURCES ${names} INCLUDES ${MUPARSER_SOURCE}/include)
add_library(PkgConfig::MUPARSER ALIAS web_muparser)
