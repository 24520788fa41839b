# The window tests link the interface libraries, whose model libraries call
# each other in a circle; one more pass over them keeps the link whole.
if(kind STREQUAL "ui")
  get_property(dv_account_model_libs GLOBAL PROPERTY DV_MODEL_LIBS)
  target_link_libraries(${t} PRIVATE "$<LINK_GROUP:RESCAN,${dv_account_model_libs}>")
endif()
