// Program entry of Dravolent.
#include "app/ui/AppEntry.hpp"

int main(int argc, char** argv) { return runApplication(argc, argv); }
