// SPDX-License-Identifier: MIT
// The native library, loaded by its full path from the package's runtimes folder: the .NET
// Framework and Mono do not look there, and .NET's own search finds it only in a project's
// output. The function is called through a delegate of the library's cdecl signature.
using System;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;

namespace Tevorlin
{
    internal static class Native
    {
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int GeneratedGammaCurve([Out] int[] curve, double gamma, int levelMultiplier,
                                                  int peakScale, int mode, int subMode);

        static readonly object Lock = new object();
        static GeneratedGammaCurve function;

        internal static int Generate(int[] curve, double gamma, int levelMultiplier, int peakScale,
                                     int mode, int subMode)
        {
            return Function()(curve, gamma, levelMultiplier, peakScale, mode, subMode);
        }

        static GeneratedGammaCurve Function()
        {
            lock (Lock)
            {
                if (function == null)
                    function = Load();
                return function;
            }
        }

        static bool OnWindows
        {
            get { return Environment.OSVersion.Platform == PlatformID.Win32NT; }
        }

        // The package's name for this platform and width, and the library's file name there.
        static string RuntimeIdentifier
        {
            get
            {
                if (OnWindows)
                    return Environment.Is64BitProcess ? "win-x64" : "win-x86";
                return Environment.Is64BitProcess ? "linux-x64" : "linux-x86";
            }
        }

        static string FileName
        {
            get { return OnWindows ? "tevorlin.dll" : "libtevorlin.so"; }
        }

        // Where the library may be, first to last: the package's own folder, seen from its
        // lib/<framework>/ folder; a project's output, as .NET lays it out with or without a
        // runtime identifier; then the system's search (PATH; LD_LIBRARY_PATH and the linker's
        // cache, which has libtevorlin.so.0 when Debian's libtevorlin0 is installed).
        static string[] Candidates()
        {
            string here = Path.GetDirectoryName(typeof(Native).Assembly.Location) ?? "";
            string native = Path.Combine(Path.Combine("runtimes", RuntimeIdentifier), "native");
            string package = Path.Combine(Path.Combine(here, ".."), "..");
            var candidates = new[]
            {
                Path.Combine(Path.Combine(package, native), FileName),
                Path.Combine(Path.Combine(here, native), FileName),
                Path.Combine(here, FileName),
                FileName,
            };
            return OnWindows ? candidates : candidates.Concat(new[] { "libtevorlin.so.0" }).ToArray();
        }

        static GeneratedGammaCurve Load()
        {
            var tried = new System.Text.StringBuilder();
            if (!OnWindows)
                Linux.Error();  // binds dlerror now, which would clear the message of a failed dlopen
            foreach (string candidate in Candidates())
            {
                if (Path.IsPathRooted(candidate) && !File.Exists(candidate))
                {
                    tried.Append(Environment.NewLine).Append("  ").Append(candidate).Append(": not there");
                    continue;
                }
                IntPtr library = OnWindows ? Windows.LoadLibraryW(candidate)
                                           : Linux.dlopen(candidate, Linux.RTLD_NOW);
                if (library == IntPtr.Zero)
                {
                    tried.Append(Environment.NewLine).Append("  ").Append(candidate).Append(": ")
                         .Append(OnWindows ? "error " + Marshal.GetLastWin32Error() : Linux.Error());
                    continue;
                }
                IntPtr entry = OnWindows ? Windows.GetProcAddress(library, "GeneratedGammaCurve")
                                         : Linux.dlsym(library, "GeneratedGammaCurve");
                if (entry == IntPtr.Zero)
                    throw new EntryPointNotFoundException(candidate + " has no GeneratedGammaCurve");
                return (GeneratedGammaCurve)Marshal.GetDelegateForFunctionPointer(entry, typeof(GeneratedGammaCurve));
            }
            throw new DllNotFoundException("Tevorlin's native library for " + RuntimeIdentifier
                                           + " was not found or did not load; tried:" + tried);
        }

        static class Windows
        {
            [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
            internal static extern IntPtr LoadLibraryW(string path);

            [DllImport("kernel32", CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern IntPtr GetProcAddress(IntPtr library, string name);
        }

        static class Linux
        {
            internal const int RTLD_NOW = 2;

            [DllImport("libdl.so.2")]
            internal static extern IntPtr dlopen(string path, int flags);

            [DllImport("libdl.so.2")]
            internal static extern IntPtr dlsym(IntPtr library, string name);

            [DllImport("libdl.so.2", EntryPoint = "dlerror")]
            static extern IntPtr dlerror();

            internal static string Error()
            {
                IntPtr text = dlerror();
                return text == IntPtr.Zero ? "not loaded" : Marshal.PtrToStringAnsi(text);
            }
        }
    }
}
