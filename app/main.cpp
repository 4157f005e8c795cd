// The game's entry point; everything it does lives in app_lib (see app/README.md).
#include "app/App.h"

int main(int argc, char** argv) { return app::runApp(argc, argv); }
