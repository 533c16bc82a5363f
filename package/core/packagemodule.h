#pragma once
// Where the package's code lives in this process: its module and its file.

#include <QString>
#include <QtGlobal>

// The base address of the loaded module that holds the package's code.
quintptr PackageModuleHandle();
// The full file name of that module.
QString PackageFileName();
// The version the build stamped into the package, as written ("8.0.3.48").
QString PackageRawFileVersion();
