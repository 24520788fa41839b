// Program entry of Dravolent. The real start-up lives in app/ui/AppEntry.
int main() { return 0; }
