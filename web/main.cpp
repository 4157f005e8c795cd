// The game's entry point in the browser: the same program as the desktop's (app/App.h), with
// the page's canvas as its display and its data folder on the file system the page keeps in
// IndexedDB (mounted at /save by pre.js before main runs). The page passes the arguments.
#include <cstdlib>

#include "app/App.h"

int main(int argc, char** argv) {
    setenv("DISPLAY", "browser", 0);
    setenv("STUNTDRIVE_DATA", "/save", 0);
    return app::runApp(argc, argv);
}
