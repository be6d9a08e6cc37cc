// SPDX-License-Identifier: MIT
// Prints a Tevorlin gamma table, as tevorlin-curve prints it, through P/Invoke.
//
//   GammaTable.exe [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]
//
// The settings default to the typical call (2.2 16 255 1 0). The runtime finds tevorlin.dll
// beside the program on Windows; it must be of the process's width (the win32 zip's for a
// 32-bit process, the win64 zip's for a 64-bit one). On Linux it looks for libtevorlin.so,
// which only the development package installs, then for libtevorlin.so.0, which the library's
// own package installs (both on the system's paths or through LD_LIBRARY_PATH). Lines end as
// the platform's do (CRLF on Windows), as tevorlin-curve's.
//
// Build it with csc (Visual Studio, or the .NET SDK's compiler) on Windows:
//   csc /platform:x64 /out:GammaTable.exe GammaTable.cs     (/platform:x86 for win32)
// or with Mono's mcs: mcs -out:GammaTable.exe GammaTable.cs && mono GammaTable.exe
using System;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Text;

public static class GammaTable
{
    const int TableSize = 256;

    [DllImport("tevorlin", EntryPoint = "GeneratedGammaCurve", CallingConvention = CallingConvention.Cdecl)]
    static extern int GeneratedGammaCurveUnversioned([Out] int[] curve, double gamma, int levelMultiplier,
                                                     int peakScale, int mode, int subMode);

    [DllImport("libtevorlin.so.0", EntryPoint = "GeneratedGammaCurve", CallingConvention = CallingConvention.Cdecl)]
    static extern int GeneratedGammaCurveVersioned([Out] int[] curve, double gamma, int levelMultiplier,
                                                   int peakScale, int mode, int subMode);

    static readonly bool OnWindows = Environment.OSVersion.Platform == PlatformID.Win32NT;

    static int GeneratedGammaCurve(int[] curve, double gamma, int levelMultiplier, int peakScale,
                                   int mode, int subMode)
    {
        try
        {
            return GeneratedGammaCurveUnversioned(curve, gamma, levelMultiplier, peakScale, mode, subMode);
        }
        catch (DllNotFoundException) when (!OnWindows)
        {
            return GeneratedGammaCurveVersioned(curve, gamma, levelMultiplier, peakScale, mode, subMode);
        }
    }

    // Why the library did not load, in one line naming the file this platform looks for.
    static string MissingLibrary()
    {
        return OnWindows
            ? "cannot load tevorlin.dll: put it beside GammaTable.exe (or in a folder on PATH)"
            : "cannot load libtevorlin.so.0: install libtevorlin0, or name its folder in LD_LIBRARY_PATH";
    }

    static string WrongWidth()
    {
        return Environment.Is64BitProcess
            ? "tevorlin.dll is not a 64-bit DLL: this process is 64-bit, so it needs the win64 zip's"
            : "tevorlin.dll is not a 32-bit DLL: this process is 32-bit, so it needs the win32 zip's";
    }

    public static int Main(string[] args)
    {
        string[] values = { "2.2", "16", "255", "1", "0" };
        if (args.Length > values.Length)
        {
            Console.Error.WriteLine("usage: GammaTable.exe [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]");
            return 2;
        }
        Array.Copy(args, values, args.Length);
        try
        {
            double gamma = double.Parse(values[0], NumberStyles.Float, CultureInfo.InvariantCulture);
            int[] settings = new int[4];
            for (int k = 0; k < 4; ++k)
                settings[k] = int.Parse(values[k + 1], NumberStyles.Integer, CultureInfo.InvariantCulture);

            int[] table = new int[TableSize];
            int status = GeneratedGammaCurve(table, gamma, settings[0], settings[1], settings[2], settings[3]);
            if (status != 0)
            {
                Console.Error.WriteLine("GammaTable: gamma " + values[0] + " is rejected (it must lie from 0 to 5)");
                return 2;
            }
            var text = new StringBuilder();
            for (int i = 0; i < TableSize; ++i)
                text.Append(i.ToString(CultureInfo.InvariantCulture)).Append(' ')
                    .Append(table[i].ToString(CultureInfo.InvariantCulture)).Append(Environment.NewLine);
            Console.Out.Write(text.ToString());
            return 0;
        }
        catch (FormatException error)
        {
            Console.Error.WriteLine("GammaTable: " + error.Message);
            return 2;
        }
        catch (OverflowException error)
        {
            Console.Error.WriteLine("GammaTable: " + error.Message);
            return 2;
        }
        catch (DllNotFoundException)
        {
            Console.Error.WriteLine("GammaTable: " + MissingLibrary());
            return 1;
        }
        catch (BadImageFormatException)
        {
            Console.Error.WriteLine("GammaTable: " + WrongWidth());
            return 1;
        }
    }
}
