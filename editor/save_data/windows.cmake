# The splash and the save-select window (built into tidewright_ui).
set(TIDEWRIGHT_SELECT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/frm_intro.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_intro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_intro.ui
  ${CMAKE_CURRENT_LIST_DIR}/frm_save_data_select.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_save_data_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_save_data_select.ui
  ${CMAKE_CURRENT_LIST_DIR}/slot_open.cpp
)
