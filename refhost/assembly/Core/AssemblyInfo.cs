// Nothing that crosses the boundary is marshalled: the module and the
// assembly agree on the layout of every parameter, as native code does.
[assembly: System.Runtime.CompilerServices.DisableRuntimeMarshalling]
[assembly: System.Reflection.AssemblyVersion("1.0.0.0")]
