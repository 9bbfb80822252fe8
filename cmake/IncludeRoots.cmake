# Include roots that fence the layers in the build itself. No target sees src/ as a whole: each
# library compiles against a folder of its own under build/include_roots that holds one link,
# its source folder under the name it is included by ("gamedata" -> src/gamedata), and exposes
# that root to whoever links it. A target therefore resolves "folder/header.h" only for its own
# folder and the folders of the libraries it links, which are the folders it may use: an
# include that points up fails to compile. (A quoted include is looked up beside the including
# file first, so src/ must not be a root; "../" steps are left to scripts/check-layers.sh.)

set(ORVANE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# orvane_include_root(TARGET NAME SOURCE [WITHOUT SUBFOLDER...]): gives TARGET the root that
# shows the folder SOURCE as NAME. A folder holding a layer of its own (platform holds
# platform/qt) names that subfolder after WITHOUT: its root then links the folder's other
# entries one by one, so that the inner layer stays hidden from targets that do not link it.
function(orvane_include_root target name source)
    cmake_parse_arguments(PARSE_ARGV 3 root "" "" "WITHOUT")
    set(root ${ORVANE_INCLUDE_ROOTS}/${target})
    file(REMOVE_RECURSE ${root})  # removes the links, never what they point to
    set(link ${root}/${name})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT root_WITHOUT)
        file(CREATE_LINK ${source} ${link} SYMBOLIC)
    else()
        file(MAKE_DIRECTORY ${link})
        # Listed again whenever the folder's entries change, so that a new header gets its link.
        file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${source}/*)
        foreach(entry ${entries})
            get_filename_component(entry_name ${entry} NAME)
            if(NOT entry_name IN_LIST root_WITHOUT)
                file(CREATE_LINK ${entry} ${link}/${entry_name} SYMBOLIC)
            endif()
        endforeach()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
