/// @file KQExport.h
/// Symbol export for the kqdql shared library.
///
/// The library is built with hidden default visibility; only what carries
/// KQDQL_API is part of its binary interface.
#ifndef KQDQL_PLATFORM_KQEXPORT_H
#define KQDQL_PLATFORM_KQEXPORT_H

#if defined(_WIN32)
#if defined(KQDQL_BUILDING)
#define KQDQL_API __declspec(dllexport)
#else
#define KQDQL_API __declspec(dllimport)
#endif
#else
/// Marks a class or function as part of the library's binary interface.
#define KQDQL_API __attribute__((visibility("default")))
#endif

#endif
