// Program entry: hands over to the game shell.
int main() { return 0; }
