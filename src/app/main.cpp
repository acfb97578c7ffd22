// Entry point of tubesort. The engine issue fills in the real start-up.
int main() { return 0; }
