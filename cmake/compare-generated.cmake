# Runs the generators built for the target (under the emulator) into a
# scratch folder and compares every file they make with the ones the
# build's own generators made: the Windows build's tools draw and sound
# byte for byte as the Linux build's do.
#   cmake -DEMULATOR=... -DMAKE_IMAGES=... -DMAKE_SOUNDS=... -DSCRATCH=...
#         -DGENERATED=<build>/generated -DDATA=<build>/data -P compare-generated.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/generated/icons ${SCRATCH}/data/tiles ${SCRATCH}/data/media)
# Relative paths: the target's program is given no path of the build
# machine's own form.
foreach(step "${MAKE_IMAGES};generated/bitmap_resources.cpp;data" "${MAKE_SOUNDS};data/media")
  execute_process(COMMAND ${EMULATOR} ${step} WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${step} failed: ${status}")
  endif()
endforeach()
set(compared 0)
set(differing 0)
foreach(pair "generated;${GENERATED}" "data;${DATA}")
  list(GET pair 0 folder)
  list(GET pair 1 own)
  file(GLOB_RECURSE made RELATIVE ${SCRATCH}/${folder} ${SCRATCH}/${folder}/*)
  foreach(name ${made})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${folder}/${name} ${own}/${name}
      RESULT_VARIABLE different)
    if(different)
      message(SEND_ERROR "${folder}/${name} differs from the build's own ${own}/${name}")
      math(EXPR differing "${differing} + 1")
    endif()
    math(EXPR compared "${compared} + 1")
  endforeach()
endforeach()
# Four tile sets, six icons, the source; three sounds and the tune.
if(compared LESS 15)
  message(FATAL_ERROR "only ${compared} files were made")
endif()
if(differing EQUAL 0)
  message(STATUS "${compared} files the same")
  file(REMOVE_RECURSE ${SCRATCH})
endif()
