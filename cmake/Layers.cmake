# The folders of src/, bottom layer first. A folder's model library includes
# and links only the model libraries of folders before it; the interface
# libraries (ui/ subfolders) stand above every model library, uikit_ui first
# and app_ui, the composition root, last. tools/layers checks the code and
# each src/<folder>/deps.cmake against this order; a test runs it.
set(DV_FOLDERS
  platform                    # 0  operating-system services
  core                        # 1  base services: notifications, tasks, background work, geometry
  account design uikit        # 2  user configuration; shared records; widgets every ui uses
  documents                   # 3  documents, projects, journal, undo history
  library                     # 4  part libraries
  schematic mechanical        # 5
  pcb simulation              # 6
  analysis fabrication commands exchange  # 7
  AI                          # 8
  mcp mcp-relay               # 9
  blocks app                  # 10 the shell; app_ui composes every interface
)
