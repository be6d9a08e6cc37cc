// SPDX-License-Identifier: MIT
// Prints a Tevorlin gamma table, as tevorlin-curve prints it, through P/Invoke.
//
//   GammaTable.exe [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]
//
// The settings default to the typical call (2.2 16 255 1 0). Each is read as tevorlin-curve
// reads it: a decimal gamma, whole numbers in decimal, nothing around them; anything else is
// refused by name, with exit status 2. The runtime finds tevorlin.dll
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
using System.Text.RegularExpressions;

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

    // The library writes 256 entries: a shorter array is refused before the call, not overrun.
    static int GeneratedGammaCurve(int[] curve, double gamma, int levelMultiplier, int peakScale,
                                   int mode, int subMode)
    {
        if (curve == null || curve.Length < TableSize)
            throw new ArgumentException("the table must hold " + TableSize + " entries", "curve");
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

    static readonly string[] Names = { "gamma", "multiplier", "peak scale", "mode", "sub-mode" };

    // tevorlin-curve's forms: decimal only, no white space; a single '+' before the number, as
    // strtod takes it. NumberStyles alone would take " 16", "1,000" and more.
    static readonly Regex Decimal = new Regex(@"^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\z",
                                              RegexOptions.CultureInvariant);
    static readonly Regex Whole = new Regex(@"^-?[0-9]+\z", RegexOptions.CultureInvariant);

    // A refused argument, its message naming it.
    sealed class RefusedArgument : Exception
    {
        public RefusedArgument(string message) : base(message) { }
    }

    static string WithoutPlus(string text)
    {
        return text.Length >= 2 && text[0] == '+' && text[1] != '+' && text[1] != '-' ? text.Substring(1) : text;
    }

    static double ReadGamma(string text)
    {
        string number = WithoutPlus(text);
        if (!Decimal.IsMatch(number))
            throw new RefusedArgument("gamma '" + text + "' is not a decimal number");
        double gamma;
        try
        {
            gamma = double.Parse(number, NumberStyles.Float, CultureInfo.InvariantCulture);
        }
        catch (OverflowException)  // .NET Framework and Mono; .NET Core gives infinity
        {
            gamma = double.PositiveInfinity;
        }
        bool underflow = gamma == 0 && Regex.IsMatch(number.Split('e', 'E')[0], "[1-9]");
        if (double.IsInfinity(gamma) || underflow)
            throw new RefusedArgument("gamma '" + text + "' is beyond the range of a double");
        return gamma;
    }

    static int ReadWhole(string name, string text)
    {
        string digits = WithoutPlus(text);
        int value;
        if (!Whole.IsMatch(digits) ||
            !int.TryParse(digits, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value))
            throw new RefusedArgument(name + " '" + text + "' is not a whole number from -2147483648 to 2147483647");
        return value;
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
            double gamma = ReadGamma(values[0]);
            int[] settings = new int[4];
            for (int k = 0; k < 4; ++k)
                settings[k] = ReadWhole(Names[k + 1], values[k + 1]);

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
        catch (RefusedArgument refused)
        {
            Console.Error.WriteLine("GammaTable: " + refused.Message);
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
