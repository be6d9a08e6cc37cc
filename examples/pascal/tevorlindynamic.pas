{ SPDX-License-Identifier: MIT }
{ Tevorlin's one function for Free Pascal, Lazarus and Delphi, loaded when the program asks:
  a program built with this unit starts without the library, and says in its own words what
  is missing (the Tevorlin unit's static import stops it before it starts). LoadTevorlin loads
  tevorlin.dll on Windows (from the program's folder, or the full path given) and
  libtevorlin.so.0 elsewhere; a build may name another file (fpc -Sm -dTEVORLIN_LIBRARY:='...'). }
unit TevorlinDynamic;

{$IFDEF FPC}{$MODE DELPHI}{$MACRO ON}{$ENDIF}
{ Free Pascal's own start-up does not load the C library; a program that loads a shared library
  (which need not load it either) must, or the dynamic loader fails at exit. }
{$IF DEFINED(FPC) AND DEFINED(UNIX)}{$LINKLIB c}{$IFEND}

interface

const
  TEVORLIN_TABLE_SIZE = 256;
  TEVORLIN_OK = 0;
  TEVORLIN_REJECTED = -1;
{$IF DEFINED(TEVORLIN_LIBRARY)}
  TevorlinLibrary = TEVORLIN_LIBRARY;
{$ELSEIF DEFINED(MSWINDOWS)}
  TevorlinLibrary = 'tevorlin.dll';
{$ELSE}
  TevorlinLibrary = 'libtevorlin.so.0';
{$IFEND}

type
  TGammaTable = array[0..TEVORLIN_TABLE_SIZE - 1] of Int32;
  { Fills Curve's 256 entries and returns TEVORLIN_OK, or returns TEVORLIN_REJECTED (Curve nil,
    or Gamma outside 0 to 5 or NaN) and leaves them as they were. }
  TGeneratedGammaCurve = function(Curve: PInt32; Gamma: Double; LevelMultiplier, PeakScale, Mode,
    SubMode: Int32): Int32; cdecl;

var
  { nil until LoadTevorlin succeeds. }
  GeneratedGammaCurve: TGeneratedGammaCurve = nil;

{ Loads the library from Name and finds GeneratedGammaCurve in it; returns '' when it did, else
  why not ("cannot load libtevorlin.so.0: ..."), for the program to say in its own message. }
function LoadTevorlin(const Name: string = TevorlinLibrary): string;

implementation

uses
{$IFDEF FPC}
  dynlibs, SysUtils;
{$ELSE}
  {$IFDEF MSWINDOWS}Windows,{$ENDIF} SysUtils;
{$ENDIF}

var
  Handle: {$IFDEF FPC}TLibHandle{$ELSE}HMODULE{$ENDIF} = 0;

function LoadTevorlin(const Name: string): string;
begin
  Result := '';
  if Assigned(GeneratedGammaCurve) then Exit;
{$IFDEF FPC}
  Handle := LoadLibrary(Name);
  if Handle = NilHandle then
    Exit('cannot load ' + Name + ': ' + GetLoadErrorStr);
  GeneratedGammaCurve := TGeneratedGammaCurve(GetProcedureAddress(Handle, 'GeneratedGammaCurve'));
{$ELSE}
  Handle := LoadLibrary(PChar(Name));
  if Handle = 0 then
    Exit('cannot load ' + Name + ': ' + SysErrorMessage(GetLastError));
  GeneratedGammaCurve := TGeneratedGammaCurve(GetProcAddress(Handle, 'GeneratedGammaCurve'));
{$ENDIF}
  if not Assigned(GeneratedGammaCurve) then
    Result := Name + ' has no GeneratedGammaCurve: it is not Tevorlin''s library';
end;

end.
