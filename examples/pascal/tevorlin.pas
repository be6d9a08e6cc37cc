{ SPDX-License-Identifier: MIT }
{ Tevorlin's one function for Free Pascal and Delphi: GeneratedGammaCurve, cdecl on every
  platform, from tevorlin.dll on Windows (put it beside the program) and libtevorlin.so.0
  elsewhere. }
unit Tevorlin;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
{ Free Pascal's own start-up does not load the C library; a program that loads a shared library
  (which need not load it either) must, or the dynamic loader fails at exit. }
{$IF DEFINED(FPC) AND DEFINED(UNIX)}{$LINKLIB c}{$IFEND}

interface

const
  TEVORLIN_TABLE_SIZE = 256;
  TEVORLIN_OK = 0;
  TEVORLIN_REJECTED = -1;

type
  TGammaTable = array[0..TEVORLIN_TABLE_SIZE - 1] of Int32;

{ Fills Curve's 256 entries and returns TEVORLIN_OK, or returns TEVORLIN_REJECTED (Curve nil,
  or Gamma outside 0 to 5 or NaN) and leaves them as they were. }
function GeneratedGammaCurve(Curve: PInt32; Gamma: Double; LevelMultiplier, PeakScale, Mode,
  SubMode: Int32): Int32; cdecl;

implementation

const
{$IFDEF MSWINDOWS}
  LibraryName = 'tevorlin.dll';
{$ELSE}
  LibraryName = 'libtevorlin.so.0';
{$ENDIF}

function GeneratedGammaCurve(Curve: PInt32; Gamma: Double; LevelMultiplier, PeakScale, Mode,
  SubMode: Int32): Int32; cdecl; external LibraryName name 'GeneratedGammaCurve';

end.
