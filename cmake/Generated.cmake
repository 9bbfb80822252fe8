# Sources made from the project's resource files at configure time, under build/generated.
set(ORVANE_MIME_XML ${CMAKE_SOURCE_DIR}/resources/mime/orvane-viewer.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVANE_MIME_XML})
file(READ ${ORVANE_MIME_XML} ORVANE_MIME_PACKAGE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mime_package.h.in
               ${CMAKE_BINARY_DIR}/generated/platform/mime_package.h @ONLY)
set(ORVANE_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
