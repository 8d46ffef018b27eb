// The parts of libqpdf the PDF layer uses, in one place. libqpdf's JSON
// header is left out: clang 14 in C++20 mode rejects it together with GCC
// 12's standard library, and nothing here asks for JSON.
#pragma once

#ifndef JSON_HH
#define JSON_HH
class JSON;
#endif

#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
