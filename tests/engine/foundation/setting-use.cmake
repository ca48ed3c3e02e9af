# Compiles tests/data/settings/SettingUse.cpp once per case: the listed forms
# compile, and each way of naming a setting outside the table stops the build
# with the reason the table gives.
#   cmake -DCXX=<compiler> -DROOT=<source tree> -DSNIPPET=<file> -P setting-use.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
  "0|"
  "1|SettingKeyNotInTable"
  "2|SettingKeyNotInTable"
  "3|SettingKeyNotInTable"
  "4|SettingReadAsAnotherType"
  "5|SettingReadAsAnotherType"
  "6|error"
  "7|error")
set(failed 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 number)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 1)
    list(GET parts 1 expected)
  endif()
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} -DCASE=${number} -x c++ ${SNIPPET}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "case ${number} should compile:\n${out}")
      set(failed 1)
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "case ${number} compiled; it should stop the build (${expected})")
    set(failed 1)
  elseif(NOT out MATCHES "${expected}")
    message(SEND_ERROR "case ${number} failed without naming ${expected}:\n${out}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "setting-use: a case went the wrong way")
endif()
