# The browser build's programs. patrolmech.js under node runs headless scenarios on the real file
# system, so its transcripts can be set beside the native ones.
target_compile_definitions(patrolmech PRIVATE PM_VERSION="${PROJECT_VERSION}")
set(PM_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFETCH=1 -sEXIT_RUNTIME=1)
target_link_options(patrolmech PRIVATE ${PM_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1)
