// The program file of a test DDE server; built as `excel` and as `winword`.
namespace ddeserver {
int server_main(int argc, char** argv);
}

int main(int argc, char** argv) { return ddeserver::server_main(argc, argv); }
