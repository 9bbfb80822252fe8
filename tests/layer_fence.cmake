# Compiles one probe per header with a target's own flags (tests/CMakeLists.txt passes them):
# each header of SEES must compile, each of HIDES must fail for the one reason that it is not
# found. Run as: cmake -DCOMPILER=... -DSTANDARD=... -DINCLUDES=a|b -DDEFINES=... -DOPTIONS=...
#                      -DSEES=h|h -DHIDES=h|h -DSCRATCH=dir -P layer_fence.cmake
foreach(list INCLUDES DEFINES OPTIONS SEES HIDES)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

set(flags ${STANDARD} -fsyntax-only)
foreach(dir ${INCLUDES})
    list(APPEND flags -I${dir})
endforeach()
foreach(definition ${DEFINES})
    list(APPEND flags -D${definition})
endforeach()
# Warnings are not what the probes are about.
list(REMOVE_ITEM OPTIONS -Werror)
list(APPEND flags ${OPTIONS})

# The probes live in a folder of their own, so that nothing beside them answers an include.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(failures 0)
set(number 0)
function(probe header)
    math(EXPR n "${number} + 1")
    set(number ${n} PARENT_SCOPE)
    set(source ${SCRATCH}/probe${n}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(status ${status} PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

foreach(header ${SEES})
    probe(${header})
    if(NOT status EQUAL 0)
        message(SEND_ERROR "\"${header}\" should compile here and does not:\n${output}")
    endif()
endforeach()

# GCC: "gamedata/node.h: No such file or directory"; Clang: "'gamedata/node.h' file not found".
foreach(header ${HIDES})
    probe(${header})
    string(REPLACE "." "\\." pattern "${header}")
    if(status EQUAL 0)
        message(SEND_ERROR "\"${header}\" compiles here: the fence lets it through")
    elseif(NOT output MATCHES "${pattern}'?: No such file|'${pattern}' file not found")
        message(SEND_ERROR "\"${header}\" failed for another reason than not being found:\n"
                           "${output}")
    endif()
endforeach()
