/*
 * Starts the program by handing the command line to Kirondel::run, whose result becomes the exit
 * status.
 */
#include "gui/app/Kirondel.h"

int main(int argc, char* argv[])
{
    return Kirondel::run(argc, argv);
}
