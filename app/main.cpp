// The program's entry: the folder that holds the program file becomes the working directory,
// then Main runs the program.
#include "app/program.h"
#include "platform/fs/files.h"

int main() {
    ChangeDirectory(ProgramFolder());
    Main();
}
