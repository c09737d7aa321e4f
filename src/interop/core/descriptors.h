// Descriptor types of the root module varnox.tabrix: read-only static
// properties, static and instance methods placed into class dictionaries
// (including those of enumeration classes, which have no method table of
// their own), and the method objects they produce.
#pragma once

#include <Python.h>

extern PyTypeObject FieldDescrType;           // _FieldDescrType
extern PyTypeObject StaticMethodDescrType;    // _StaticMethodDescrType
extern PyTypeObject InstanceMethodDescrType;  // _InstanceMethodDescrType
extern PyTypeObject MixMethodDescrType;       // _MixMethodDescrType
extern PyTypeObject MethodObjectType;         // _MethodObjectType

// Readies the five types (once); 0, or -1 with ImportError -1015 pending.
int ready_descriptor_types();

// Start-up: readies the five types and adds `_FieldDescrType`, then
// `_MixMethodDescrType`, to the root module; 0, or -1 with the ImportError
// (-1015 readying, -1014 adding) pending.
int add_root_descriptor_types(PyObject* root);

// Constructors: a new, garbage-collector-tracked object, or NULL with the
// error pending. The definitions are static data and are never released;
// the owner (and self) are held as strong references.
PyObject* new_field_descr(PyTypeObject* owner, PyGetSetDef* getset);
PyObject* new_instance_method_descr(PyTypeObject* owner, PyMethodDef* def);
PyObject* new_static_method_descr(PyTypeObject* owner, PyMethodDef* def);
// Bound to `self`, or unbound when `self` is NULL.
PyObject* new_method_object(PyTypeObject* owner, PyMethodDef* def, PyObject* self);
