# The main data window and the slot's editors; paths relative to editor/.
set(TIDEWRIGHT_SCREENS_SOURCES
  screens/frm_main.cpp
  screens/frm_main.h
  screens/frm_main.ui
)
