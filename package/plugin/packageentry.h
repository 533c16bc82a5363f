#pragma once
// What the package's exported entry points do.

#include "host/api/iqnapplication.h"

// Builds the registry with the package's functions and hands the host its extension.
qn::HResult PackageCreateInstance(QnRef<IQNExtention>* extension, IQnApplication* app);

class TCasePackage;
// The package's functions, in the order the host lists them.
void RegisterPackageForms(TCasePackage& package);
