// SPDX-License-Identifier: MIT
// A program built against the installed package's assembly, as a .NET user builds one: prints
// the reference sweep's digests (support/reference_sweep.json, digests as
// tests/golden/sweep_digests.txt has them) from Tevorlin.GammaCurve's tables, checks that both
// overloads give the same table and that a short or missing table and a refused gamma throw,
// naming the argument, with the table untouched; and that the native library in use is the
// package's own.
//   mono PackageHost.exe SWEEP_JSON PACKAGE_DIR
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text.RegularExpressions;
using Tevorlin;

public static class PackageHost
{
    static int failures;

    static void Fail(string what)
    {
        Console.Error.WriteLine("FAILED: " + what);
        ++failures;
    }

    // The numbers of a JSON array named key, its nested arrays flattened.
    static double[] Numbers(string json, string key)
    {
        string array = Regex.Match(json, "\"" + key + "\":\\s*(\\[[^\\n]*\\])").Groups[1].Value;
        return Regex.Matches(array, "-?[0-9][0-9.eE+-]*").Cast<Match>()
                    .Select(m => double.Parse(m.Value, CultureInfo.InvariantCulture)).ToArray();
    }

    static void ExpectThrow<T>(string what, string parameter, Action call) where T : ArgumentException
    {
        try
        {
            call();
            Fail(what + ": no exception");
        }
        catch (T error)
        {
            if (error.GetType() != typeof(T) || error.ParamName != parameter)
                Fail(what + ": " + error.GetType().Name + " for '" + error.ParamName + "'");
        }
    }

    static void CheckArguments()
    {
        int[] typical = GammaCurve.Generate(2.2);
        int[] filled = Enumerable.Repeat(-7, GammaCurve.TableSize + 1).ToArray();
        GammaCurve.Generate(filled, 2.2, 16, 255, 1, 0);
        if (typical.Length != 256 || typical[255] != 4060 || !typical.SequenceEqual(filled.Take(256)) ||
            filled[256] != -7)
            Fail("the typical table, from both overloads");

        int[] shortTable = Enumerable.Repeat(-7, 10).ToArray();
        ExpectThrow<ArgumentException>("a table of 10 entries", "curve", () => GammaCurve.Generate(shortTable, 2.2));
        if (shortTable.Any(entry => entry != -7))
            Fail("a table of 10 entries was written");
        ExpectThrow<ArgumentNullException>("a null table", "curve", () => GammaCurve.Generate(null, 2.2));
        foreach (double gamma in new[] { 7.0, -0.5, double.NaN, double.PositiveInfinity })
        {
            int[] kept = (int[])typical.Clone();
            ExpectThrow<ArgumentOutOfRangeException>("gamma " + gamma, "gamma", () => GammaCurve.Generate(gamma));
            ExpectThrow<ArgumentOutOfRangeException>("gamma " + gamma + " into a table", "gamma",
                                                     () => GammaCurve.Generate(kept, gamma));
            if (!kept.SequenceEqual(typical))
                Fail("a refused gamma " + gamma + " changed the table");
        }
    }

    static void CheckNativeLibrary(string packageDir)
    {
        string expected = Path.Combine(packageDir, "runtimes/linux-x64/native/libtevorlin.so");
        if (File.Exists("/proc/self/maps") && !File.ReadAllText("/proc/self/maps").Contains(expected))
            Fail("the native library in use is not " + expected);
    }

    static void PrintSweepDigests(string json)
    {
        double[] modes = Numbers(json, "modes");
        double[] multipliers = Numbers(json, "multipliers");
        double[] peakScales = Numbers(json, "peakScales");
        int hundredths = int.Parse(Regex.Match(json, "\"hundredths\":\\s*([0-9]+)").Groups[1].Value,
                               CultureInfo.InvariantCulture);
        double[] gammas = Enumerable.Range(0, hundredths + 1).Select(g => g / 100.0)
                                    .Concat(Numbers(json, "moreGammas")).ToArray();
        int[] table = new int[GammaCurve.TableSize];
        for (int m = 0; m < modes.Length; m += 2)
            foreach (int multiplier in multipliers)
                foreach (int peakScale in peakScales)
                {
                    int mode = (int)modes[m], subMode = (int)modes[m + 1];
                    ulong digest = 0xCBF29CE484222325UL;  // FNV-1a over each entry's 4 bytes
                    foreach (double gamma in gammas)
                    {
                        GammaCurve.Generate(table, gamma, multiplier, peakScale, mode, subMode);
                        foreach (int entry in table)
                            for (int b = 0; b < 4; ++b)
                                digest = unchecked((digest ^ (((uint)entry >> (8 * b)) & 0xFF)) * 0x100000001B3UL);
                    }
                    Console.Out.Write(string.Format(CultureInfo.InvariantCulture,
                        "mode {0}/{1} multiplier {2} peakScale {3}: {4:x16}\n", mode, subMode, multiplier,
                        peakScale, digest));
                }
    }

    public static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: mono PackageHost.exe SWEEP_JSON PACKAGE_DIR");
            return 2;
        }
        CheckArguments();
        CheckNativeLibrary(args[1]);
        PrintSweepDigests(File.ReadAllText(args[0]));
        return failures == 0 ? 0 : 1;
    }
}
