{ SPDX-License-Identifier: MIT }
{ Prints a Tevorlin gamma table, as tevorlin-curve prints it, through the Tevorlin unit.

    gamma_table [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]

  The settings default to the typical call (2.2 16 255 1 0). }
program GammaTable;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

uses
  SysUtils, Tevorlin;

const
  Defaults: array[0..4] of string = ('2.2', '16', '255', '1', '0');
  Names: array[1..4] of string = ('multiplier', 'peak scale', 'mode', 'sub-mode');

var
  Values: array[0..4] of string;
  Settings: array[1..4] of Int32;
  Gamma: Double;
  Whole: Int64;
  Code, K: Integer;
  Table: TGammaTable;

procedure Refuse(const Message: string);
begin
  WriteLn(ErrOutput, 'gamma_table: ', Message);
  Halt(2);
end;

begin
  if ParamCount > 5 then
    Refuse('usage: gamma_table [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]');
  for K := 0 to 4 do
    if K < ParamCount then Values[K] := ParamStr(K + 1) else Values[K] := Defaults[K];
  Val(Values[0], Gamma, Code);  { Val reads the same in every locale }
  if Code <> 0 then
    Refuse('gamma ''' + Values[0] + ''' is not a number');
  for K := 1 to 4 do
  begin
    Val(Values[K], Whole, Code);
    if (Code <> 0) or (Whole < Low(Int32)) or (Whole > High(Int32)) then
      Refuse(Names[K] + ' ''' + Values[K] + ''' is not a whole number from -2147483648 to 2147483647');
    Settings[K] := Int32(Whole);
  end;
  if GeneratedGammaCurve(@Table[0], Gamma, Settings[1], Settings[2], Settings[3],
                         Settings[4]) <> TEVORLIN_OK then
    Refuse('gamma ' + Values[0] + ' is rejected (it must lie from 0 to 5)');
  for K := 0 to TEVORLIN_TABLE_SIZE - 1 do
    Write(K, ' ', Table[K], #10);
end.
