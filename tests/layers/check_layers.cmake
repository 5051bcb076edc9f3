# The engine's folders form layers read from the bottom up: a file may include
# the headers of its own folder and of folders on lower layers, never one on
# its own layer or above. This table is the one place the order is written.
#
#   cmake -DENGINE=<folder holding the engine's folders> -P check_layers.cmake
#
# Every `#include "engine/<folder>/..."` of every file is read; the run fails
# naming each include that goes sideways or up, and each folder missing here.
set(PEXO_ENGINE_LAYERS
  "base"                             # text, time, files, byte streams, the program's version
  "board;language;errors;instance"   # the square and its rules; texts; error reports; one running copy
  "formats;update"                   # the stored files; the update check
  "gametypes;help"                   # game types; the help pages
  "solver"                           # counting solutions, deductions and their wording
  "game")                            # the course of a game

if(NOT ENGINE OR NOT IS_DIRECTORY "${ENGINE}")
  message(FATAL_ERROR "ENGINE must name the engine's folder")
endif()

get_filename_component(ENGINE "${ENGINE}" ABSOLUTE)
set(level 0)
foreach(layer IN LISTS PEXO_ENGINE_LAYERS)
  string(REPLACE ";" " " layer "${layer}")
  separate_arguments(folders UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS folders)
    set(level_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${ENGINE}" "${ENGINE}/*.h" "${ENGINE}/*.cpp")
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder STREQUAL file)
    continue()  # a file at the top, beside the folders
  endif()
  if(NOT DEFINED level_of_${folder})
    list(APPEND faults "${file}: the folder ${folder} has no layer in the table")
    continue()
  endif()
  file(STRINGS "${ENGINE}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"engine/([^/\"]+)/[^\"]*\"" found "${line}")
    if(NOT found)
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^\"|\"$" "" header "${found}")
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED level_of_${target})
      list(APPEND faults "${file} includes ${header}: the folder ${target} has no layer in the table")
    elseif(NOT level_of_${target} LESS level_of_${folder})
      list(APPEND faults "${file} includes ${header}, which is not below ${folder}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The engine's layers are broken:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "The engine's ${count} files include only what lies below them")
