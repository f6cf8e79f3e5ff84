// lookup-open-probe: opens one database file as the programs do (an
// exclusive lock, the tables read by the table reader process) and prints
// "opened", or the error on stderr. The tests of the reader's process run it
// as the reader's parent, and run copies of it from folders of their own.
//
//   lookup-open-probe DATABASE   exit status 0 opened, 1 error, 2 usage

#include <iostream>

#include "DatabaseError.h"
#include "FileLock.h"
#include "IsolatedTableLoad.h"

int main(int argc, char** argv) {
    using namespace kestrane::lookup;
    if (argc != 2) return 2;
    try {
        const auto lock = LockFile(argv[1]);
        LoadTablesIsolated(lock->Get(), argv[1]);
        std::cout << "opened\n";
        return 0;
    } catch (const DatabaseError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
